/*
 * Checks that ScriptedPrompts can stand in for real dialogs by handing out answers queued
 * beforehand. Each test starts with a fresh object, queues answers, makes the prompt calls and
 * then inspects the record they leave. The first test runs a script that fits its calls; the
 * second makes calls whose answer is absent or unsuitable.
 */
#include <QtTest>

#include "ui/ScriptedPrompts.h"

using qz7::ui::Prompts;
using qz7::ui::ScriptedPrompts;

class ScriptedPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void answersInOrderAndRecordsEveryCall();
    void promptWithoutAnswerFailsAndStaysListed();
};

void ScriptedPromptsTest::answersInOrderAndRecordsEveryCall() {
    ScriptedPrompts prompts;
    prompts.answerQuestion(Prompts::Answer::No);
    // The two saveFileName calls below use this cancel and the path after it in the order queued.
    // The cancelled call gives back its suggested name, T1-V0.CSV.
    prompts.cancelSaveFileName();
    prompts.answerSaveFileName(QStringLiteral("/tmp/out.sql"));
    prompts.answerDataLink(std::nullopt);
    prompts.answerPickCompany(7);

    QCOMPARE(prompts.question(QStringLiteral("Sure ?"), Prompts::Buttons::YesNo, Prompts::Answer::No,
                              Prompts::Icon::Critical),
             Prompts::Answer::No);
    // A message needs no queued answer but still takes a place in the record, so the second save
    // is calls[3] and pickCompany is calls[5].
    prompts.message(QStringLiteral("Process done"));
    QCOMPARE(prompts.saveFileName(QStringLiteral("T1-V0.CSV")), QStringLiteral("T1-V0.CSV"));
    QCOMPARE(prompts.saveFileName(QStringLiteral("a.sql"), QStringLiteral("SQL (*.sql)")),
             QStringLiteral("/tmp/out.sql"));
    QCOMPARE(prompts.dataLink(), std::optional<QString>());
    QCOMPARE(prompts.pickCompany(QStringLiteral("Provider=x")), 7);

    QVERIFY(prompts.allAnswersUsed());
    QVERIFY(prompts.unanswered().isEmpty());
    const auto& calls = prompts.calls();
    QCOMPARE(calls.size(), std::size_t(6));
    QCOMPARE(calls[0].kind, ScriptedPrompts::Kind::Question);
    QCOMPARE(calls[0].icon, Prompts::Icon::Critical);
    QCOMPARE(calls[0].defaultButton, Prompts::Answer::No);
    QCOMPARE(calls[1].kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(calls[3].filter, QStringLiteral("SQL (*.sql)"));
    QCOMPARE(calls[5].text, QStringLiteral("Provider=x"));
    QCOMPARE(prompts.texts(ScriptedPrompts::Kind::SaveFileName),
             (QStringList{QStringLiteral("T1-V0.CSV"), QStringLiteral("a.sql")}));
}

void ScriptedPromptsTest::promptWithoutAnswerFailsAndStaysListed() {
    ScriptedPrompts prompts;
    QVERIFY_THROWS_EXCEPTION(qz7::ui::ScriptError,
                             prompts.question(QStringLiteral("Continue ?"), Prompts::Buttons::YesNo,
                                              Prompts::Answer::Yes));
    // Ok is waiting in the queue, but the question offers Yes and No, so this call must throw as
    // well.
    prompts.answerQuestion(Prompts::Answer::Ok);
    QVERIFY_THROWS_EXCEPTION(qz7::ui::ScriptError,
                             prompts.question(QStringLiteral("Again ?"), Prompts::Buttons::YesNo,
                                              Prompts::Answer::Yes));
    QVERIFY_THROWS_EXCEPTION(qz7::ui::ScriptError, prompts.pickCompany(QString()));
    // A call that throws is recorded all the same, so the failure can still be found if a caller
    // swallows the exception.
    QCOMPARE(prompts.unanswered().size(), 3);
    QCOMPARE(prompts.calls().size(), std::size_t(3));
}

QTEST_GUILESS_MAIN(ScriptedPromptsTest)
#include "ScriptedPrompts_test.moc"
