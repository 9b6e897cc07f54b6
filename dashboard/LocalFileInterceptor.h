#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include "CheckedCopies.h"

namespace qz7::dashboard {

// Blocks every request of the browser that the checked copies do not serve.
class LocalFileInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    // The copies must outlive the interceptor.
    LocalFileInterceptor(CheckedCopies& copies, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    CheckedCopies& copies_;
};

}  // namespace qz7::dashboard
