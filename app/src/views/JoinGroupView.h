#pragma once

#include "GroupFormView.h"

struct HighscoreGroupRecord;

// Joins a highscore group by the code typed into the field, or given in the screen's data as "code" (an
// invitation link), which the field then shows. The field's text is sent as it is, also while it shows
// its placeholder. A joined group goes to the end of the model's list of groups; the player is taken to
// the first screen and the group's highscore screen opens on top of it. Every failure of the join shows
// one message and leaves the field as it was; a failed request for the player's uid says so instead
// (GroupFormView).
class JoinGroupView : public GroupFormView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
public:
    static inline const QString PLACEHOLDER = QStringLiteral("Code der Gruppe");
    static inline const QString JOIN_FAILED = QStringLiteral("Beitreten der Gruppe fehlgeschlagen! Möglicherweise ist der Code falsch.");

    explicit JoinGroupView(const ViewContext &context, QObject *parent = nullptr);

protected:
    void createChildren() override;
    void submit() override;

private:
    void join(const QString &code);
    void joined(const HighscoreGroupRecord &group);
};
