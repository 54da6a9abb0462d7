#pragma once

#include <QObject>
#include <QString>

// One answer of a question: its text as shown and whether it is the correct one. Fixed once built.
class Answer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString answer READ answer CONSTANT)
    Q_PROPERTY(bool correct READ correct CONSTANT)
public:
    Answer(const QString &answer, bool correct, QObject *parent = nullptr)
        : QObject(parent)
        , m_answer(answer)
        , m_correct(correct)
    {
    }

    QString answer() const { return m_answer; }
    bool correct() const { return m_correct; }

private:
    const QString m_answer;
    const bool m_correct;
};
