#include "LocalFileInterceptor.h"

#include <QDebug>

namespace qz7::dashboard {

LocalFileInterceptor::LocalFileInterceptor(FileAccessRule rule, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), rule_(std::move(rule)) {}

void LocalFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (rule_.allows(info.requestUrl())) return;
    qWarning().noquote() << "QZ7BI: blocked" << info.requestUrl().toDisplayString(QUrl::RemoveQuery);
    info.block(true);
}

}  // namespace qz7::dashboard
