#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <stdexcept>
#include <vector>

#include "Prompts.h"

namespace qz7::ui {

// Raised when a window asks something the test gave no answer for, or an answer that is not one
// of the question's buttons.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Prompts for tests: records every call in order and answers from queues the test fills.
// A prompt without a queued answer throws ScriptError and is also listed in unanswered(), so a
// window that reports the exception as a message still fails the test's check.
class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Message, Question, SaveFileName, DataLink, PickCompany };

    struct Call {
        Call(Kind kind, QString text) : kind(kind), text(std::move(text)) {}
        Kind kind;
        QString text;  // message or question text; proposed name; config connection text
        Icon icon = Icon::None;             // message and question
        Buttons buttons = Buttons::YesNo;   // question only
        Answer defaultButton = Answer::Yes; // question only
        QString filter;                     // save dialog only
    };

    void answerQuestion(Answer answer) { questions_.push_back(answer); }
    void answerSaveFileName(const QString& fileName) { saveNames_.push_back(fileName); }
    void cancelSaveFileName() { saveNames_.push_back(std::nullopt); }
    void answerDataLink(std::optional<QString> connectionText) { dataLinks_.push_back(std::move(connectionText)); }
    void answerPickCompany(int tdtsId) { companies_.push_back(tdtsId); }

    const std::vector<Call>& calls() const { return calls_; }
    // The texts of the calls of one kind, in order.
    QStringList texts(Kind kind) const;
    const QStringList& unanswered() const { return unanswered_; }
    // Whether every queued answer was taken.
    bool allAnswersUsed() const;

    void message(const QString& text, Icon icon = Icon::None) override;
    Answer question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon = Icon::None) override;
    QString saveFileName(const QString& proposedName, const QString& filter = {}) override;
    std::optional<QString> dataLink() override;
    int pickCompany(const QString& configConnectionText) override;

private:
    template <typename T>
    T take(std::deque<T>& queue, const Call& call);

    std::vector<Call> calls_;
    QStringList unanswered_;
    std::deque<Answer> questions_;
    std::deque<std::optional<QString>> saveNames_;
    std::deque<std::optional<QString>> dataLinks_;
    std::deque<int> companies_;
};

}  // namespace qz7::ui
