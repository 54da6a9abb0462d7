#pragma once

#include <QByteArray>
#include <QString>

class HighscoreGroupRecord;

class ServiceClient;
class TestQuiz;

// Points the quiz's service addresses at base (with extra property lines) and opens its local database
// the way the home screen does, waiting until it is open.
void startQuizAgainst(TestQuiz &quiz, const QString &base, const QByteArray &extra = {});
// Waits until the client's request has ended, then lets queued work run, so that a late second call of
// a caller's function would be seen.
void settle(TestQuiz &quiz, const ServiceClient &client);
// A fresh player of the back end the quiz points at: its uid, which the model then holds; empty when none
// was issued.
QString newPlayer(TestQuiz &quiz);
// A group the player uid creates under title on that back end; an empty record when it was refused.
HighscoreGroupRecord createGroup(TestQuiz &quiz, const QString &uid, const QString &title);
// The player uid joins the group of code; a refusal fails the test.
void joinGroup(TestQuiz &quiz, const QString &uid, const QString &code);
// A port of 127.0.0.1 on which nothing listens now (a back end can come up there later).
quint16 freePort();
