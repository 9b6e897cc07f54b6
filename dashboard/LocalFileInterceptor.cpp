/*
 * Passes each browser request to the checked copies, which make the needed copy within this call,
 * and blocks what they refuse.
 */
#include "LocalFileInterceptor.h"

#include <QDebug>

namespace qz7::dashboard {

LocalFileInterceptor::LocalFileInterceptor(CheckedCopies& copies, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), copies_(copies) {}

void LocalFileInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (copies_.serve(info.requestUrl())) return;
    qWarning().noquote() << "QZ7BI: blocked" << info.requestUrl().toDisplayString(QUrl::RemoveQuery);
    info.block(true);
}

}  // namespace qz7::dashboard
