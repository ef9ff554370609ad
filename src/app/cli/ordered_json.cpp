#include "app/cli/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessel::cli {

QByteArray compactJson(const QJsonValue& value) {
    // A document holds only arrays and objects: wrap the value and unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const QJsonValue& value) {
    return addRaw(key, compactJson(value));
}

OrderedJsonObject& OrderedJsonObject::addRaw(const QString& key, const QByteArray& json) {
    if (!members_.isEmpty())
        members_ += ',';
    members_ += compactJson(key) + ':' + json;
    return *this;
}

} // namespace tessel::cli
