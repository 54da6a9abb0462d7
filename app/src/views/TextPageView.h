#pragma once

#include <QtQml/qqmlregistration.h>

#include "AbstractView.h"

#include <QVariantList>

// A screen that shows one text page of the content: the file named by a property, read from the
// loader's chosen root (so a content update brings its own page). A missing file leaves the page empty.
class TextPageView : public AbstractView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
    Q_PROPERTY(QString pageText READ pageText CONSTANT)
    Q_PROPERTY(QString pageWords READ pageWords CONSTANT)
    Q_PROPERTY(QVariantList pageLinks READ pageLinks CONSTANT)
public:
    TextPageView(const ViewContext &context, QString pageProperty, QObject *parent = nullptr);

    QString pageText() const { return m_pageText; }
    // The page as a screen reader reads it: its words without the markup, a link by its label.
    QString pageWords() const;
    // The links of the page in reading order (see linksOf).
    QVariantList pageLinks() const { return linksOf(m_pageText); }
    // The links of a rich text in reading order, each a map of its label ("text"), its address ("target",
    // the href as written) and its characters [start, end) in the plain text of the document that html
    // makes. An anchor without an address or without a label is no link.
    static QVariantList linksOf(const QString &html);
    // What a tap on a link of the page does: a "mailto:" target goes to onEmailClick with the address
    // behind the scheme, any other to onLinkClick.
    Q_INVOKABLE void onPageLink(const QString &target);
    // The base's hooks for a button stay callable beside the ones for a link of the page.
    using AbstractView::onEmailClick;
    using AbstractView::onLinkClick;
    // Opens label as a web address, with "http://" in front when it holds no "http".
    Q_INVOKABLE virtual void onLinkClick(const QString &label);
    // Opens "mailto:" followed by label.
    Q_INVOKABLE virtual void onEmailClick(const QString &label);

    static QUrl webAddress(const QString &label);

protected:
    void createChildren() override;

private:
    QString m_pageProperty;
    QString m_pageText;
};
