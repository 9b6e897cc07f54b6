#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "Prompts.h"

namespace qz7::ui {

// Real dialogs, titled with the program title and shown over parent (else over the active
// window). The data-link prompt is DataLinkPrompt and the company picker CompanyPickerDialog,
// unless another dialog is plugged in.
class QtPrompts : public Prompts {
public:
    using DataLinkDialog = std::function<std::optional<QString>(QWidget* parent)>;
    using CompanyDialog = std::function<int(QWidget* parent, const QString& configConnectionText)>;

    explicit QtPrompts(QString title, QWidget* parent = nullptr);

    void setDataLinkDialog(DataLinkDialog dialog) { dataLinkDialog_ = std::move(dialog); }
    void setCompanyDialog(CompanyDialog dialog) { companyDialog_ = std::move(dialog); }

    void message(const QString& text, Icon icon = Icon::None) override;
    Answer question(const QString& text, Buttons buttons, Answer defaultButton, Icon icon = Icon::None) override;
    QString saveFileName(const QString& proposedName, const QString& filter = {}) override;
    std::optional<QString> dataLink() override;
    int pickCompany(const QString& configConnectionText) override;

private:
    QWidget* owner() const;

    QString title_;
    QPointer<QWidget> parent_;
    DataLinkDialog dataLinkDialog_;
    CompanyDialog companyDialog_;
};

}  // namespace qz7::ui
