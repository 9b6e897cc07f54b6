/*
 * Stands in for the user: each prompt is recorded in one shared call list, and a prompt that needs
 * an answer takes the oldest entry of the queue for its kind. The queues are independent, so the
 * order of answers matters within a kind but not between kinds. A prompt that fails still appears
 * in the call list, because recording comes before the lookup.
 */
#include "ScriptedPrompts.h"

namespace qz7::ui {

namespace {

const char* kindName(ScriptedPrompts::Kind kind) {
    switch (kind) {
        case ScriptedPrompts::Kind::Message: return "message";
        case ScriptedPrompts::Kind::Question: return "question";
        case ScriptedPrompts::Kind::SaveFileName: return "save dialog";
        case ScriptedPrompts::Kind::DataLink: return "data-link prompt";
        case ScriptedPrompts::Kind::PickCompany: return "company picker";
    }
    return "prompt";
}

// True when both sides agree: Yes with YesNo compares true with true, while Yes with another
// button set compares true with false and is refused.
bool isButtonOf(Prompts::Answer answer, Prompts::Buttons buttons) {
    const bool yesNo = answer == Prompts::Answer::Yes || answer == Prompts::Answer::No;
    return yesNo == (buttons == Prompts::Buttons::YesNo);
}

}  // namespace

template <typename T>
T ScriptedPrompts::take(std::deque<T>& queue, const Call& call) {
    calls_.push_back(call);
    if (queue.empty()) {
        const QString what = QStringLiteral("no scripted answer for the %1 \"%2\"")
                                 .arg(QLatin1String(kindName(call.kind)), call.text);
        unanswered_ << what;
        throw ScriptError(what.toStdString());
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

QStringList ScriptedPrompts::texts(Kind kind) const {
    QStringList result;
    for (const Call& call : calls_)
        if (call.kind == kind) result << call.text;
    return result;
}

bool ScriptedPrompts::allAnswersUsed() const {
    return questions_.empty() && saveNames_.empty() && dataLinks_.empty() && companies_.empty();
}

void ScriptedPrompts::message(const QString& text, Icon icon) {
    Call call(Kind::Message, text);
    call.icon = icon;
    calls_.push_back(call);
}

Prompts::Answer ScriptedPrompts::question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon) {
    Call call(Kind::Question, text);
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    // The answer leaves its queue before it is checked, so a misfit is used up and the next
    // question gets the next answer.
    const Answer answer = take(questions_, call);
    if (!isButtonOf(answer, buttons)) {
        unanswered_ << QStringLiteral("the scripted answer is not a button of the question \"%1\"").arg(text);
        throw ScriptError(unanswered_.back().toStdString());
    }
    return answer;
}

QString ScriptedPrompts::saveFileName(const QString& proposedName, const QString& filter) {
    Call call(Kind::SaveFileName, proposedName);
    call.filter = filter;
    // A cancelled dialog is queued as nullopt and yields the proposed name, so the caller sees the
    // same result as if that name had been accepted.
    return take(saveNames_, call).value_or(proposedName);
}

// A nullopt returned here was scripted; an empty queue throws instead.
std::optional<QString> ScriptedPrompts::dataLink() { return take(dataLinks_, Call(Kind::DataLink, {})); }

int ScriptedPrompts::pickCompany(const QString& configConnectionText) {
    return take(companies_, Call(Kind::PickCompany, configConnectionText));
}

}  // namespace qz7::ui
