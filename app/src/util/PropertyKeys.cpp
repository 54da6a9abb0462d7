/*
 * Holds the table of property keys the app knows and looks names up in it: exactly, in numbered
 * form, or by closest spelling. build() joins a fixed list, several loops and the loader's image
 * keys into one list, which all() creates at its first call and never changes. find() and
 * nearest() both work on that list, so a key added in build() is at once recognised and suggested.
 */
#include "PropertyKeys.h"

#include "PropertyFileLoader.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace PropertyKeys {

namespace {

// Ending of a rule that stands for a whole numbered series: "advertiseLink[]" covers
// "advertiseLink[0]", "advertiseLink[1]" and so on.
const QString kIndexed = QStringLiteral("[]");

// Builds the whole list; meant to run once, through all(). No key should be added twice, as the
// index in find() keeps one position per key and a later rule would hide the earlier one.
QList<KeyRule> build()
{
    using K = Kind;
    // The word list given to the K::Word rules below; rules of other kinds leave that last field
    // empty.
    const QStringList sides = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    QList<KeyRule> rules = {
        {QStringLiteral("quizId"), K::Id, true, false, {}},
        {QStringLiteral("appName"), K::Text, true, false, {}},
        {QStringLiteral("deepLinkUri"), K::Id, true, false, {}},
        {QStringLiteral("numberOfQuestions"), K::Number, true, false, {}},
        {QStringLiteral("questionfilename"), K::Path, true, false, {}},
        {QStringLiteral("encoded"), K::Switch, false, true, {}},
        {QStringLiteral("timestamp"), K::Number, true, false, {}},
        {QStringLiteral("checkurl"), K::ServiceUrl, true, false, {}},
        {QStringLiteral("updateurl"), K::ServiceUrl, true, false, {}},
        {QStringLiteral("trackUrl"), K::ServiceUrl, false, true, {}},
        {QStringLiteral("trackingMethod"), K::Text, false, true, {}},
        {QStringLiteral("trackingMaxRecords"), K::Number, false, true, {}},
        {QStringLiteral("unsentScoreDays"), K::Number, false, true, {}},
        {QStringLiteral("displayAd"), K::Switch, false, true, {}},
        {QStringLiteral("maxDisplayAd"), K::Number, false, true, {}},
        {QStringLiteral("minDisplayAdTimeDifference"), K::Number, false, true, {}},
        {QStringLiteral("advertiseCount"), K::Number, false, true, {}},
        {QStringLiteral("advertiseLink") + kIndexed, K::AdLink, false, true, {}},
        {QStringLiteral("advertiseBasePath"), K::PathPrefix, false, true, {}},
        {QStringLiteral("newsMessageUrl"), K::ServiceUrl, false, true, {}},
        {QStringLiteral("titel1"), K::Text, false, true, {}},
        {QStringLiteral("titel2"), K::Text, false, true, {}},
        {QStringLiteral("titel1Tablet"), K::Text, false, true, {}},
        {QStringLiteral("titel2Tablet"), K::Text, false, true, {}},
        {QStringLiteral("claimPosition"), K::Word, false, true, sides},
        {QStringLiteral("backgroundImage"), K::Graphic, false, true, {}},
        {QStringLiteral("logo"), K::Graphic, false, true, {}},
        {QStringLiteral("logoAlign"), K::Word, false, true, sides},
        {QStringLiteral("logoAlignOffset"), K::Number, false, true, {}},
        {QStringLiteral("logoPosY"), K::Number, false, true, {}},
        {QStringLiteral("ratingEnabled"), K::Switch, false, true, {}},
        {QStringLiteral("androidId"), K::Id, false, true, {}},
        {QStringLiteral("appleId"), K::Id, false, true, {}},
        {QStringLiteral("aboutText"), K::TextPage, true, false, {}},
        {QStringLiteral("impressumText"), K::TextPage, true, false, {}},
        {QStringLiteral("fontFamilyAbout"), K::Font, false, true, {}},
        {QStringLiteral("highscoreEnabled"), K::Switch, false, true, {}},
        {QStringLiteral("rankingEnabled"), K::Switch, false, true, {}},
        {QStringLiteral("alwaysRequestEmailEnabled"), K::Switch, false, true, {}},
        {QStringLiteral("facebookEnabled"), K::Switch, false, true, {}},
        {QStringLiteral("questionFillColorAlpha"), K::Opacity, false, true, {}},
        {QStringLiteral("highscoreFillAlpha"), K::Opacity, false, true, {}},
        {QStringLiteral("inputBackgroundAlpha"), K::Opacity, false, true, {}},
        {QStringLiteral("uidurl"), K::ServiceUrl, false, true, {}},
        {QStringLiteral("competitionInfoUrl"), K::WebPage, false, true, {}},
        {QStringLiteral("appMarketingUrl"), K::WebPage, false, true, {}},
        {QStringLiteral("marketingUrl"), K::WebPage, false, true, {}},
        {QStringLiteral("marketingAppIconUrl"), K::WebPage, false, true, {}},
        {QStringLiteral("facebookAppId"), K::Id, false, true, {}},
    };
    for (const char *key : {"highscoreurl", "ownHighscoreurl", "bestGamesUrl", "bestGames7DUrl", "bestGames24HUrl",
                            "highscoreGroupUrl", "highscoreGroupAllUrl", "highscoreGroupJoinUrl", "highscoreGroupOptOutUrl"})
        rules.append({QString::fromLatin1(key), K::ServiceUrl, false, true, {}});
    // Both ends are included, so this adds level1 to level15, and the next loop telefonJoker1 to
    // telefonJoker4.
    for (int step = 1; step <= 15; ++step)
        rules.append({QStringLiteral("level%1").arg(step), K::Text, false, true, {}});
    for (int person = 1; person <= 4; ++person)
        rules.append({QStringLiteral("telefonJoker%1").arg(person), K::Text, false, true, {}});
    for (const char *key : {"gradient1AnswerButton", "gradient2AnswerButton", "gradient3AnswerButton", "gradient4AnswerButton",
                            "gradient5AnswerButton", "gradientDownAnswerButton", "questionBorderColor", "questionFillColor",
                            "accentColor1", "bigButtonBorderColor", "bigButtonFillColor", "bigButtonFillColor2",
                            "highscoreButtonBorderColor", "highscoreButtonFillColor", "highscoreButtonFillColor2",
                            "jokerButtonBorderColor", "jokerButtonFillColor", "jokerButtonFillColor2", "jokerButtonFontColor",
                            "newGameButtonFillColor", "newGameButtonFillColor2", "newGameButtonFontColor", "wrongAnswerColor",
                            "highscoreEntryFontColor", "color", "inputBackgroundColor", "highscoreEntryBackgroundColor",
                            "highscoreEntryBorderColor"})
        rules.append({QString::fromLatin1(key), K::Colour, false, true, {}});
    // Taken from the loader, so a new image family gets its rules without a change here. This
    // reads the loader's static lists, so all() must not be called first while another source
    // file's globals are still being initialised.
    for (const QString &key : PropertyFileLoader::imageKeys())
        rules.append({key, K::Image, false, true, {}});
    return rules;
}

// Edit distance ignoring case: the fewest insertions, deletions and substitutions that turn a into
// b. "titl1" to "titel1" is 1, "logoposy" to "logoPosY" is 0. Two rows suffice, because each row
// depends only on the one before it.
int distance(const QString &a, const QString &b)
{
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    // Row for an empty a: reaching the first j characters of b takes j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1).toLower() == b.at(j - 1).toLower() ? 0 : 1);
            // In order: drop a character of a, insert one of b, or pair the two, which is free
            // when they match apart from case.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The last swap put the finished row into previous. If a is empty the loop never ran, and the
    // first row gives the length of b.
    return previous[b.size()];
}

} // namespace

const QList<KeyRule> &all()
{
    static const QList<KeyRule> rules = build();
    return rules;
}

const KeyRule *find(const QString &key)
{
    // Maps each key to its position in all(), built at the first call.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> positions;
        for (qsizetype i = 0; i < all().size(); ++i)
            positions.insert(all().at(i).key, i);
        return positions;
    }();
    static const QRegularExpression indexed(QStringLiteral("^(.+)\\[\\d+\\]$"));
    auto it = index.constFind(key);
    if (it == index.constEnd()) {
        // Tried only after the exact lookup fails: "advertiseLink[3]" becomes "advertiseLink[]"
        // and is found, while "titel1[0]" becomes "titel1[]", which has no rule, and gives null.
        const QRegularExpressionMatch match = indexed.match(key);
        if (!match.hasMatch())
            return nullptr;
        it = index.constFind(match.captured(1) + kIndexed);
        if (it == index.constEnd())
            return nullptr;
    }
    // Points into the static list, so the caller must not delete it and may keep it while the
    // program runs.
    return &all().at(*it);
}

QString nearest(const QString &unknown)
{
    QString best;
    // One more than the edits allowed, since the test below is strict: 5 characters give max(2, 1)
    // + 1 = 3, so up to 2 edits; 12 characters give 5, so up to 4. With no key that close the
    // result is a null string.
    int bestDistance = std::max(2, int(unknown.size()) / 3) + 1;
    for (const KeyRule &rule : all()) {
        QString candidate = rule.key;
        // Compared without the brackets, which would otherwise count as two edits.
        if (candidate.endsWith(kIndexed))
            candidate.chop(kIndexed.size());
        const int d = distance(unknown, candidate);
        // Being strict, this keeps the earlier rule of the list when two are equally close.
        if (d < bestDistance) {
            bestDistance = d;
            // A numbered key is suggested with an index, because find() does not accept the bare
            // name: "advertiseLnk" gives "advertiseLink[0]".
            best = rule.key.endsWith(kIndexed) ? candidate + QStringLiteral("[0]") : rule.key;
        }
    }
    return best;
}

} // namespace PropertyKeys
