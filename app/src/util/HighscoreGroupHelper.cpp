/*
 * Sends the group requests as GETs and turns their answers into HighscoreGroupRecord values. Each
 * request goes the same way: a missing uid is answered through answerLater without sending, an
 * empty body is handled before parsing, and then the parsed answer reaches success or error.
 * Loading the groups is the one request that changes shared state, the model's group list.
 */
#include "HighscoreGroupHelper.h"

#include "data/ModelLocator.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {
// Present and neither empty, false nor 0.
bool isSet(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String:
        return !value.toString().isEmpty();
    // An array or object counts as set even when it has no elements.
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    // A JSON null ends here, and so does a missing key, whose value is Undefined.
    default:
        return false;
    }
}
} // namespace

HighscoreGroupHelper::HighscoreGroupHelper(ModelLocator &model, PropertyFileLoader &loader, QObject *parent)
    : ServiceClient(model, loader, parent)
{
}

void HighscoreGroupHelper::createNewHighscoreGroup(const QString &uid, const QString &title, GroupFunction success,
                                                   CreateErrorFunction error)
{
    if (uid.isEmpty()) {
        answerLater(std::move(success), std::nullopt);
        return;
    }
    // Both functions are copied, not moved, because error is needed again by the failure callback
    // passed to get below.
    auto onBody = [success, error](const QByteArray &body) {
        if (body.isEmpty()) {
            call(success, std::nullopt);
            return;
        }
        const std::optional<QJsonDocument> document = parseShape(body, false, "group creation");
        if (!document) {
            // Null strings let the caller tell an unreadable answer from a refusal by the service,
            // which carries a code.
            call(error, QString(), QString());
            return;
        }
        const QJsonObject answer = document->object();
        const QJsonValue code = answer.value(QStringLiteral("error"));
        if (isSet(code)) {
            // Going through QVariant also turns a numeric code into text: an error of 5 arrives as
            // "5", where QJsonValue::toString alone would give an empty string.
            call(error, answer.value(QStringLiteral("errorMessage")).toVariant().toString(), code.toVariant().toString());
            return;
        }
        const QJsonValue group = answer.value(QStringLiteral("highscoreGroup"));
        // An answer with neither an error nor a highscoreGroup object still counts as success, but
        // without a group.
        call(success, group.isObject() ? std::optional(HighscoreGroupRecord::fromJson(group.toObject())) : std::nullopt);
    };
    get(withQuery(address(QStringLiteral("highscoreGroupUrl"), {uid}), QStringLiteral("title"), title), std::move(onBody),
        [error] {
            call(error, QString(), QString());
        });
}

void HighscoreGroupHelper::loadAllHighscoreGroupsForUid(const QString &uid, GroupsFunction success, ErrorFunction error)
{
    if (uid.isEmpty()) {
        answerLater(std::move(success), std::nullopt);
        return;
    }
    get(address(QStringLiteral("highscoreGroupAllUrl"), {uid}),
        [model = model(), success = std::move(success), error](const QByteArray &body) {
            if (body.isEmpty()) {
                call(success, std::nullopt);
                return;
            }
            const std::optional<QJsonDocument> document = parseShape(body, true, "group list");
            if (!document) {
                call(error);
                return;
            }
            const QList<HighscoreGroupRecord> groups = HighscoreGroupRecord::fromJsonArray(document->array());
            // The model is updated before success runs, so the callback already finds the new list
            // there. The reordered copy goes to the model alone; groups itself keeps the service's
            // order for success.
            model->setHighscoreGroupsList(orderByCompetition(groups) + ModelLocator::fixedHighscoreGroups());
            call(success, groups);
        },
        error);
}

void HighscoreGroupHelper::joinHighscoreGroup(const QString &uid, const QString &code, JoinFunction success, ErrorFunction error)
{
    // JoinFunction takes a plain record and cannot express "no group", so a missing uid goes to
    // error here, unlike in the other requests.
    if (uid.isEmpty()) {
        answerLater(std::move(error));
        return;
    }
    get(withQuery(address(QStringLiteral("highscoreGroupJoinUrl"), {code}), QStringLiteral("uid"), uid),
        [success = std::move(success), error](const QByteArray &body) {
            if (body.isEmpty()) {
                call(error);
                return;
            }
            const std::optional<QJsonDocument> document = parseShape(body, false, "group join");
            if (document)
                call(success, HighscoreGroupRecord::fromJson(document->object()));
            else
                call(error);
        },
        error);
}

void HighscoreGroupHelper::optOut(const QString &uid, int groupId, AnswerFunction success, ErrorFunction error)
{
    if (uid.isEmpty()) {
        answerLater(std::move(success), QVariant());
        return;
    }
    get(withQuery(address(QStringLiteral("highscoreGroupOptOutUrl"), {QString::number(groupId)}), QStringLiteral("uid"), uid),
        [success = std::move(success), error](const QByteArray &body) {
            if (body.isEmpty()) {
                call(success, QVariant());
                return;
            }
            // No object or array is demanded here, since the parsed document is handed on whole as
            // a QVariant.
            const std::optional<QJsonDocument> document = parseJson(body, "group opt-out");
            if (document)
                call(success, document->toVariant());
            else
                call(error);
        },
        error);
}

QList<HighscoreGroupRecord> HighscoreGroupHelper::orderByCompetition(QList<HighscoreGroupRecord> groups)
{
    // A plain std::partition could shuffle the groups within a class. With B and D as
    // competitions, A, B, C, D becomes B, D, A, C.
    std::stable_partition(groups.begin(), groups.end(), [](const HighscoreGroupRecord &group) { return group.isCompetition; });
    return groups;
}
