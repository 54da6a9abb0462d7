/*
 * Builds a semicolon-separated catalogue in memory, parses it with the app's own reader and gives
 * the result to the model, so that game tests know each question's level and right answer.
 */
#include "GameFixture.h"

#include "data/ModelLocator.h"
#include "data/Question.h"
#include "util/QuestionCatalogueReader.h"

GameFixture::GameFixture(const QList<int> &questionsPerLevel, int numberOfQuestions, const QByteArray &moreProperties)
{
    writeProperties("numberOfQuestions=" + QByteArray::number(numberOfQuestions) + "\n" + moreProperties);
    QString catalogue = QStringLiteral("id;frage;stufe;richtig;f1;f2;f3;hinweis\n");
    // Level 1 is index 0: {2, 1} yields L1-0, L1-1 and L2-0. The first arg() fills both places of
    // %1, the name and the level column.
    for (int level = 1; level <= questionsPerLevel.size(); ++level)
        for (int n = 0; n < questionsPerLevel.at(level - 1); ++n)
            catalogue += QStringLiteral("x;L%1-%2;%1;R;W1;W2;W3;EMPTY\n").arg(level).arg(n);
    // release() gives up ownership here, so the model receives a bare pointer.
    model().setDict(QuestionCatalogueReader::parsePlain(catalogue).catalogue.release());
}

int GameFixture::correctIndex(const Question *question)
{
    const Answer *shown[] = {question->getAnswerA(), question->getAnswerB(), question->getAnswerC(), question->getAnswerD()};
    // A place may show no answer, hence the null check.
    for (int i = 0; i < 4; ++i)
        if (shown[i] && shown[i]->correct())
            return i;
    return -1;
}
