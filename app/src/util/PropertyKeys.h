#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The keys of the property file that take effect in the app, each with the kind of value it holds. The
// loader names the keys it does not know when it reads the file, and the quiz maker's tool checks a
// property file against the same list.
namespace PropertyKeys {

enum class Kind {
    Text,       // any text
    Word,       // one of a few words (see KeyRule::words)
    Id,         // an identifier, not empty
    Number,     // a number in the property file's number form
    Opacity,    // a number from 0 to 1
    Switch,     // "true" or "false"; only exactly "true" is on
    Colour,     // an RGB number from 0 to 0xFFFFFF
    ServiceUrl, // an http or https address the app sends requests to
    WebPage,    // an http or https address the app opens or shares
    AdLink,     // a percent-encoded http or https address
    Path,       // a file relative to the quiz's root
    PathPrefix, // the start of file paths relative to the quiz's root
    TextPage,   // an HTML page relative to the quiz's root
    Image,      // a PNG or JPEG file relative to the quiz's root
    Graphic,    // the name of a built-in vector graphic, empty for the bitmap
    Font,       // a font family name
};

struct KeyRule {
    QString key;      // "advertiseLink[]" stands for every index
    Kind kind = Kind::Text;
    bool required = false; // the app cannot run its course without it
    bool mayBeEmpty = true;
    QStringList words;     // for Kind::Word
};

// Every known key; image keys are the loader's slot names.
const QList<KeyRule> &all();
// The rule of key, indexed keys ("advertiseLink[3]") included; null for a key the app does not read.
const KeyRule *find(const QString &key);
// The known key closest to an unknown one, by edit distance ignoring case; empty when none is close.
QString nearest(const QString &unknown);

} // namespace PropertyKeys
