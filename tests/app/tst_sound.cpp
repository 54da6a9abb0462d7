#include "platform/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QDataStream>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

namespace {

int missingDeviceWarnings = 0;
QtMessageHandler previousHandler = nullptr;

void countMissingDevice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("No audio device detected")))
        ++missingDeviceWarnings;
    previousHandler(type, context, message);
}

// A short mono 16-bit PCM sound of silence.
void writeWav(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 samples = 800;
    const quint32 dataSize = samples * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

} // namespace

// The sound player over Qt Multimedia on a machine without audio output.
class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void aMissingDeviceIsLoggedOnceNotPerSound()
    {
        if (!QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("this machine has an audio output device");
        QTemporaryDir dir;
        writeWav(dir.filePath(QStringLiteral("click.wav")));
        writeWav(dir.filePath(QStringLiteral("pop.wav")));
        missingDeviceWarnings = 0;
        previousHandler = qInstallMessageHandler(countMissingDevice);
        {
            QtSoundPlayer player(nullptr, dir.path());
            player.play(QStringLiteral("click"));
            player.play(QStringLiteral("pop"));
            player.play(QStringLiteral("click"));
            // Qt Multimedia warns once more for every sound effect it loads without a device, later, from
            // its loader: none may be made.
            QVERIFY(player.findChildren<QSoundEffect *>().isEmpty());
        }
        qInstallMessageHandler(previousHandler);
        QCOMPARE(missingDeviceWarnings, 1);
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
