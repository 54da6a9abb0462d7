#pragma once

#include <QList>
#include <QUrl>

// Opens web addresses, mailto: addresses and other apps' URL schemes outside the app.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Returns false when nothing on the device could open the address.
    virtual bool open(const QUrl &url) = 0;
};

// Hands addresses to the desktop's browser and mail program.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};

// Opens nothing and remembers the addresses; for tests.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        m_opened.append(url);
        return true;
    }
    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};
