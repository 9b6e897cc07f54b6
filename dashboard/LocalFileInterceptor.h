#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include "FileAccessRule.h"

namespace qz7::dashboard {

// Blocks every request of the browser that the access rule does not allow.
class LocalFileInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    LocalFileInterceptor(FileAccessRule rule, QObject* parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    FileAccessRule rule_;
};

}  // namespace qz7::dashboard
