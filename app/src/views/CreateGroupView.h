#pragma once

#include "GroupFormView.h"

struct HighscoreGroupRecord;

// Creates a highscore group under the name typed into the field (groupName). A created group goes to the
// end of the model's list of groups, marked there notPopBack, and its highscore screen opens. A refusal
// shows the service's message, whatever its code (a name taken or too long, too many groups created);
// for a name that is taken ("HG-1") the field then proposes the name's first 9 characters followed by
// a number from 0 to 999. A failed request shows nothing, except when it is the one for the player's
// uid (GroupFormView).
class CreateGroupView : public GroupFormView
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are built by the navigator")
public:
    static inline const QString PLACEHOLDER = QStringLiteral("Name der Gruppe");
    static inline const QString NAME_TAKEN = QStringLiteral("HG-1");
    static constexpr int PROPOSAL_PREFIX = 9;
    static constexpr int PROPOSAL_MAX_NUMBER = 999;

    explicit CreateGroupView(const ViewContext &context, QObject *parent = nullptr);

protected:
    // Sends nothing while the field is empty or shows its placeholder.
    void submit() override;

private:
    void create(const QString &name);
    void created(const HighscoreGroupRecord &group);
    void refused(const QString &message, const QString &code, const QString &name);
};
