#include "HighscoreHelper.h"

#include <QCryptographicHash>

QString HighscoreHelper::generateChecksum(const QString &text, const QString &secret)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(secret.toUtf8());
    hash.addData(text.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}
