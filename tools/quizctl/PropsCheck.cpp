/*
 * Checks a quiz folder and turns what it finds into a list of errors and warnings with line
 * numbers. The property file is parsed into a Report, which a Checker then works through, first
 * key by key and then with rules that span several keys or open other files. Each step appends to
 * the same list and none stops the rest, so one run shows as much as possible; the sort by line
 * comes last. The finished Report is rendered as text or JSON, and its ok() decides the exit code
 * here and whether a package may be built.
 */
#include "PropsCheck.h"

#include "data/LevelTable.h"
#include "util/CatalogueSecret.h"
#include "util/ColourContrast.h"
#include "util/PropertyFileLoader.h"
#include "util/PropertyKeys.h"
#include "util/QuestionCatalogueReader.h"
#include "views/BrandLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace PropsCheck {

namespace {

using PropertyKeys::Kind;

// Suffix of the keys for tablet images; the other layout's keys have no suffix.
const QString kTablet = QStringLiteral("Tablet");
// Largest 24-bit RGB value, 16777215 in decimal.
constexpr double kMaxColour = 0xFFFFFF;

// Holds a reference to the caller's Report, whose parsed part must be filled before run(). One
// Checker serves one run: a second would append the findings again.
class Checker
{
public:
    Checker(const QString &quizDir, Report &report)
        : m_root(quizDir)
        , m_report(report)
    {
    }

    // Syntax comes first, then missing keys, then each value by itself, then the rules across
    // keys. The later steps keep quiet about values that value() has already reported, so it has
    // to run as well.
    void run()
    {
        const auto &entries = m_report.parsed.entries;
        for (int line : std::as_const(m_report.parsed.linesWithoutSeparator))
            error(line, {}, QStringLiteral("line without '=': the app skips it"));
        for (int line : std::as_const(m_report.parsed.linesWithoutKey))
            error(line, {}, QStringLiteral("line with an empty key: the app skips it"));
        for (const auto &[key, line] : std::as_const(m_report.parsed.replacedLines))
            warning(line, key, QStringLiteral("'%1' is set again on line %2, which wins").arg(key).arg(m_report.parsed.lines.value(key)));
        for (const PropertyKeys::KeyRule &rule : PropertyKeys::all())
            if (rule.required && !entries.contains(rule.key))
                error(0, rule.key, QStringLiteral("'%1' is missing").arg(rule.key));
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            const PropertyKeys::KeyRule *rule = PropertyKeys::find(it.key());
            if (!rule) {
                const QString nearest = PropertyKeys::nearest(it.key());
                error(lineOf(it.key()), it.key(),
                      nearest.isEmpty() ? QStringLiteral("unknown key '%1'").arg(it.key())
                                        : QStringLiteral("unknown key '%1'; did you mean '%2'?").arg(it.key(), nearest));
                // Without a rule there is no kind to hold the value against.
                continue;
            }
            value(*rule, it.key(), it.value());
        }
        numberOfQuestions();
        imageFamilies();
        advertisingImages();
        catalogue();
        contrast();
        // The stable sort keeps findings of one line in the order the steps made them.
        std::stable_sort(m_report.findings.begin(), m_report.findings.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
    }

private:
    // Gives 0 for a key that isn't in the file, the same value that marks a finding without a
    // line.
    int lineOf(const QString &key) const { return m_report.parsed.lines.value(key); }
    // Returns an empty string for a missing key and an empty value alike; where the difference
    // counts, has() is asked too.
    QString get(const QString &key) const { return m_report.parsed.entries.value(key); }
    bool has(const QString &key) const { return m_report.parsed.entries.contains(key); }
    void error(int line, const QString &key, const QString &message) { m_report.findings.append({line, true, key, message}); }
    void warning(int line, const QString &key, const QString &message) { m_report.findings.append({line, false, key, message}); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Strict parsing refuses text that QUrl would otherwise repair, such as an address with a
    // space in it. The host test rejects text that has only a scheme and a path. QUrl lowers the
    // case of the scheme, so capitals there are fine.
    static bool isWebAddress(const QString &text)
    {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
    }

    // The colour the app draws for key, when the value is one.
    std::optional<QColor> colour(const QString &key) const
    {
        if (!has(key))
            return std::nullopt;
        const double number = PropertiesFormat::toNumber(get(key));
        // The range test must precede the conversion below, which is defined only for numbers that
        // fit the integer type.
        if (!std::isfinite(number) || number < 0 || number > kMaxColour)
            return std::nullopt;
        // The conversion drops a fraction and fromRgb ignores alpha, so the colour is opaque:
        // 0xFF8000, or 16744448, gives red 255, green 128, blue 0.
        return QColor::fromRgb(QRgb(number));
    }

    // Judges one value by the kind of its key and reports at most one finding. Blank values are
    // settled first, so the kinds below see only text with something in it.
    void value(const PropertyKeys::KeyRule &rule, const QString &key, const QString &text)
    {
        const int line = lineOf(key);
        // Trimming serves this test alone; the kinds below get the text as it stands.
        if (text.trimmed().isEmpty()) {
            if (!rule.mayBeEmpty)
                error(line, key, QStringLiteral("'%1' is empty").arg(key));
            else if (rule.kind == Kind::Colour)
                warning(line, key, QStringLiteral("'%1' is empty, which the app reads as 0 (black)").arg(key));
            return;
        }
        const double number = PropertiesFormat::toNumber(text);
        // There is no default branch, so a compiler that warns about unhandled enumerators will
        // point here when a kind is added.
        switch (rule.kind) {
        case Kind::Text:
        case Kind::Id:
        case Kind::Font:
            return;
        case Kind::Word:
            // The comparison is exact, including upper and lower case.
            if (!rule.words.contains(text))
                error(line, key, QStringLiteral("'%1' is not one of %2").arg(text, rule.words.join(QStringLiteral(", "))));
            return;
        case Kind::Number:
            if (std::isnan(number))
                error(line, key, QStringLiteral("'%1' is not a number (decimal, or hexadecimal with 0x)").arg(text));
            return;
        case Kind::Opacity:
            // NaN has its own test because its comparisons are both false and would let it
            // through.
            if (std::isnan(number) || number < 0 || number > 1)
                error(line, key, QStringLiteral("'%1' is not an opacity from 0 to 1").arg(text));
            return;
        case Kind::Switch:
            if (text != QLatin1String("true") && text != QLatin1String("false"))
                error(line, key, QStringLiteral("'%1' is not a Boolean: only exactly 'true' switches on, write 'true' or 'false'").arg(text));
            return;
        case Kind::Colour:
            // Uses the same conversion as contrast(), so a value that passes here can also be
            // compared there.
            if (!colour(key))
                error(line, key, QStringLiteral("'%1' is not a colour: a number from 0 to 0xFFFFFF (0xRRGGBB or decimal)").arg(text));
            return;
        case Kind::ServiceUrl:
        case Kind::WebPage:
            if (!isWebAddress(text))
                error(line, key, QStringLiteral("'%1' is not an http or https address").arg(text));
            return;
        case Kind::AdLink:
            // The link is stored encoded, with "%3A%2F%2F" for "://", and has to be decoded before
            // it can be tested as an address.
            if (!isWebAddress(QUrl::fromPercentEncoding(text.toUtf8())))
                error(line, key, QStringLiteral("'%1' is not a percent-encoded http or https address").arg(text));
            return;
        case Kind::Path:
        case Kind::TextPage:
            // A folder of that name fails too, since isFile() holds for files only.
            if (!QFileInfo(path(text)).isFile())
                error(line, key, QStringLiteral("file '%1' is missing").arg(text));
            return;
        // A prefix is only the start of a path and need not exist by itself.
        case Kind::PathPrefix:
            return;
        case Kind::Image:
            image(line, key, text);
            return;
        case Kind::Graphic:
            if (BrandLayout::graphicName(text).isEmpty())
                error(line, key, QStringLiteral("'%1' names no built-in graphic; leave it empty for the bitmap").arg(text));
            return;
        }
    }

    // Looks at existence and format without decoding the picture. A format that Qt doesn't
    // recognise comes back empty and is reported like a wrong one.
    void image(int line, const QString &key, const QString &relative)
    {
        const QString file = path(relative);
        if (!QFileInfo(file).isFile()) {
            error(line, key, QStringLiteral("image '%1' is missing").arg(relative));
            return;
        }
        QImageReader reader(file);
        const QByteArray format = reader.format();
        if (format != "png" && format != "jpeg")
            error(line, key, QStringLiteral("image '%1' is not a PNG or JPEG file").arg(relative));
    }

    void numberOfQuestions()
    {
        const QString key = QStringLiteral("numberOfQuestions");
        if (!has(key))
            return;
        const double number = PropertiesFormat::toNumber(get(key));
        // NaN is left to the check by kind. A fraction is passed on as 0, so 10.5 is refused
        // instead of being cut down to 10.
        if (!std::isnan(number) && !LevelTable::isValidGameLength(number == std::floor(number) ? int(number) : 0))
            error(lineOf(key), key, QStringLiteral("%1 questions: a game has 10 or 15").arg(get(key)));
    }

    // Within a family of density images, a key left out leaves its slot empty or falls back to another
    // density: worth a word when the family is otherwise there.
    void imageFamilies()
    {
        for (const QString &family : PropertyFileLoader::imageFamilies()) {
            QStringList members;
            // Each density gives two keys: for a density of 160 they would be the family name plus
            // "160" and plus "160Tablet".
            for (int dpi : PropertyFileLoader::DPI_CLASSES)
                for (const QString &layout : {QString(), kTablet})
                    members << family + QString::number(dpi) + layout;
            const auto set = std::count_if(members.cbegin(), members.cend(), [&](const QString &k) { return !get(k).isEmpty(); });
            // A family wholly absent or wholly present is consistent; only a partly filled one
            // gets warnings.
            if (set == 0 || set == members.size())
                continue;
            for (const QString &member : std::as_const(members))
                if (get(member).isEmpty())
                    warning(lineOf(member), member, QStringLiteral("no image for '%1': that density or layout shows another one or none").arg(member));
        }
    }

    void advertisingImages()
    {
        const QString countKey = QStringLiteral("advertiseCount");
        const double count = PropertiesFormat::toNumber(get(countKey));
        // Images are looked for only while advertising is switched on with exactly "true" and at
        // least one is announced.
        if (get(QStringLiteral("displayAd")) != QLatin1String("true") || std::isnan(count) || count < 1)
            return;
        const QString base = get(QStringLiteral("advertiseBasePath"));
        // Indices start at 0 and a fraction is dropped, so a count of 2 asks for images 0 and 1.
        for (int index = 0; index < int(count); ++index) {
            for (const char *layout : {"phone", "tablet"}) {
                for (int dpi : PropertyFileLoader::DPI_CLASSES) {
                    // The base path is joined without a slash, so it has to bring its own: "ads/"
                    // with index 0 and density 160 gives "ads/phone-ad-0-160.jpg".
                    const QString relative = QStringLiteral("%1%2-ad-%3-%4.jpg").arg(base, QLatin1String(layout)).arg(index).arg(dpi);
                    if (!QFileInfo(path(relative)).isFile())
                        error(lineOf(countKey), countKey, QStringLiteral("advertising image '%1' is missing").arg(relative));
                }
            }
            const QString link = QStringLiteral("advertiseLink[%1]").arg(index);
            // The finding carries the link's key but the line of the count, because a missing key
            // has no line of its own.
            if (!has(link))
                warning(lineOf(countKey), link, QStringLiteral("'%1' is missing: advertising image %2 opens nothing").arg(link).arg(index));
        }
    }

    // Compares the questions held per level with those a game asks. Everything found here is put
    // on the line of the file name key, as the catalogue has no line in the property file.
    void catalogue()
    {
        const QString key = QStringLiteral("questionfilename");
        QFile file(path(get(key)));
        if (!has(key) || !file.open(QIODevice::ReadOnly))
            return; // reported with the key
        const bool encoded = get(QStringLiteral("encoded")) == QLatin1String("true");
        const QuestionCatalogueReader::Result read = QuestionCatalogueReader::read(file.readAll(), encoded, CatalogueSecret::value());
        const int line = lineOf(key);
        // This return also guards the use of read.catalogue below, which is reached only after a
        // successful decoding.
        if (read.decoding != CatalogueCodec::Status::Ok) {
            error(line, key, QStringLiteral("catalogue '%1' does not decode with the catalogue secret").arg(get(key)));
            return;
        }
        // One warning stands for all skipped lines and describes just the first, so a badly
        // damaged catalogue doesn't flood the report.
        if (!read.skipped.isEmpty())
            warning(line, key, QStringLiteral("catalogue '%1': %2 lines are no question (first: line %3, %4)")
                                   .arg(get(key))
                                   .arg(read.skipped.size())
                                   .arg(read.skipped.first().line)
                                   .arg(QuestionCatalogueReader::describe(read.skipped.first())));
        const double number = PropertiesFormat::toNumber(get(QStringLiteral("numberOfQuestions")));
        // With an invalid length such as 12 the levels are still checked, against a game of 15;
        // the bad number itself is reported by numberOfQuestions().
        const int length = LevelTable::isValidGameLength(int(number)) && number == std::floor(number) ? int(number) : 15;
        for (int level = 1; level <= 5; ++level) {
            int asked = 0;
            // The demand is counted from the level table question by question, so it follows when
            // the table changes.
            for (int question = 1; question <= length; ++question)
                asked += LevelTable::levelOf(question, length) == level ? 1 : 0;
            const auto held = read.catalogue->questionsAt(level).size();
            // If a game asks 3 at a level, 2 held are an error, 3 a warning, and 4 pass in
            // silence.
            if (held < asked)
                error(line, key, QStringLiteral("level %1 has %2 questions; a game of %3 asks %4 there").arg(level).arg(held).arg(length).arg(asked));
            else if (held == asked)
                warning(line, key, QStringLiteral("level %1 has only the %2 questions a game asks: every game asks the same, and the "
                                                  "joker for another question repeats one")
                                       .arg(level)
                                       .arg(held));
        }
    }

    void contrast()
    {
        for (const ColourContrast::Pair &pair : ColourContrast::propertyPairs()) {
            // A text in a colour the screens fix is named by that colour; its line is the background's.
            const bool fixedText = pair.textKey.isEmpty();
            const auto text = fixedText ? std::optional<QColor>(pair.fixedText) : colour(pair.textKey);
            const auto background = colour(pair.backgroundKey);
            // A missing or invalid colour can't be compared, and the checks by key deal with it.
            if (!text || !background)
                continue;
            const double ratio = ColourContrast::ratio(*text, *background);
            const double required = ColourContrast::requiredRatio(pair.largeText);
            const QString textName = fixedText ? pair.fixedText.name() : pair.textKey;
            const QString key = fixedText ? pair.backgroundKey : pair.textKey;
            // The exact ratio decides, while the message rounds down: 4.499 against 4.5 is shown
            // as 4.49, not as a puzzling 4.50 that fails.
            if (ratio < required)
                warning(lineOf(key), key,
                        QStringLiteral("contrast of '%1' on '%2' is %3:1, %4 text needs %5:1")
                            .arg(textName, pair.backgroundKey)
                            .arg(std::floor(ratio * 100) / 100, 0, 'f', 2)
                            .arg(pair.largeText ? QStringLiteral("large") : QStringLiteral("normal"))
                            .arg(required, 0, 'g', 3));
        }
    }

    QDir m_root;
    Report &m_report;
};

} // namespace

// Counts anew on each call, so the result stays right while findings are still being added.
int Report::errorCount() const
{
    return int(std::count_if(findings.cbegin(), findings.cend(), [](const Finding &f) { return f.error; }));
}

Report check(const QString &quizDir)
{
    Report report;
    report.file = QDir(quizDir).filePath(PropertyFileLoader::PROPERTIES_FILENAME);
    QFile file(report.file);
    if (!file.open(QIODevice::ReadOnly)) {
        report.findings.append({0, true, {}, QStringLiteral("cannot read the property file: %1").arg(file.errorString())});
        // Returning here leaves readable false, so ok() fails, and spares the reader a list of
        // keys that only seem to be missing.
        return report;
    }
    report.readable = true;
    report.parsed = PropertiesFormat::parse(file.readAll());
    // Matched by the exact wording of the parser's message: if that text changes there, it must
    // change here too, or the finding silently disappears.
    if (report.parsed.problems.contains(QStringLiteral("not valid UTF-8; invalid bytes replaced")))
        report.findings.append({0, true, {}, QStringLiteral("not valid UTF-8: the app replaces the invalid bytes")});
    // Runs after the encoding finding is appended, so that its final sort covers it.
    Checker(quizDir, report).run();
    return report;
}

// The problems keep the order of the findings, and the warnings are whatever remains after the
// errors are taken off the total.
QJsonObject toJson(const Report &report)
{
    QJsonArray problems;
    for (const Finding &finding : report.findings)
        problems.append(QJsonObject{{"line", finding.line},
                                    {"severity", finding.error ? "error" : "warning"},
                                    {"key", finding.key},
                                    {"message", finding.message}});
    return {{"file", report.file},
            {"ok", report.ok()},
            {"errors", report.errorCount()},
            {"warnings", int(report.findings.size()) - report.errorCount()},
            {"problems", problems}};
}

QString toText(const Report &report)
{
    QString text;
    for (const Finding &finding : report.findings)
        text += QStringLiteral("%1%2: %3: %4\n")
                    .arg(report.file, finding.line > 0 ? QStringLiteral(":%1").arg(finding.line) : QString(),
                         finding.error ? QStringLiteral("error") : QStringLiteral("warning"), finding.message);
    text += QStringLiteral("%1 errors, %2 warnings\n").arg(report.errorCount()).arg(report.findings.size() - report.errorCount());
    return text;
}

// Prints the report in either format to stdout, even when the property file couldn't be read; that
// case also returns 1.
int run(const QString &quizDir, bool json)
{
    const Report report = check(quizDir);
    const QByteArray out = json ? QJsonDocument(toJson(report)).toJson() : toText(report).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return report.ok() ? 0 : 1;
}

} // namespace PropsCheck
