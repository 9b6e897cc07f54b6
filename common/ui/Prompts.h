#pragma once

#include <QString>
#include <optional>

namespace qz7::ui {

// Every dialog a window shows goes through this interface: the programs show real dialogs
// (QtPrompts), tests answer from a script (ScriptedPrompts).
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { YesNo, OkCancel };
    enum class Answer { Yes, No, Ok, Cancel };

    virtual ~Prompts() = default;

    // A message with an OK button only.
    virtual void message(const QString& text, Icon icon = Icon::None) = 0;

    // A question with the given buttons; defaultButton is the one Enter presses. Closing the box
    // without a choice gives the negative answer (No or Cancel).
    virtual Answer question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon = Icon::None) = 0;

    // A save dialog that starts at proposedName; gives the chosen file, or proposedName when the
    // user cancels. filter uses Qt's form ("SQL script (*.sql)"); empty shows every file.
    virtual QString saveFileName(const QString& proposedName, const QString& filter = {}) = 0;

    // The connection text the user composed, or nothing when the user cancelled.
    virtual std::optional<QString> dataLink() = 0;

    // The TDTSID the user chose from the company register of configConnectionText, 0 for none.
    virtual int pickCompany(const QString& configConnectionText) = 0;
};

}  // namespace qz7::ui
