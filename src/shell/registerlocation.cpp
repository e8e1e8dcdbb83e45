#include "shell/registerlocation.h"

#include "platform/serveraddress.h"
#include "platform/tabledataset.h"
#include "shell/userregister.h"

namespace tavolin {
namespace {

const QString kFileStore = QStringLiteral("./data/usr");
const QString kTable = QStringLiteral("usr1");

RegisterLocation& currentLocation() {
    static RegisterLocation location;
    return location;
}

}  // namespace

RegisterLocation RegisterLocation::choose(const QString& option, QString* error) {
    const QString uri =
        option.isEmpty() ? qEnvironmentVariable("TAVOLIN_REGISTER").trimmed() : option.trimmed();
    if (uri.isEmpty()) return {};
    QString why;
    if (!ServerAddress::parse(uri, &why)) {
        if (error) *error = why;
        return {};
    }
    return RegisterLocation(uri);
}

const RegisterLocation& RegisterLocation::current() {
    return currentLocation();
}

void RegisterLocation::setCurrent(const RegisterLocation& location) {
    currentLocation() = location;
}

QString RegisterLocation::store() const {
    return onServer() ? uri_ : kFileStore;
}

bool RegisterLocation::open(TableDataset& data) const {
    if (data.open(store(), kTable) || !onServer() ||
        data.lastFailure() != TableDataset::Failure::Missing)
        return data.isOpen();
    QString error;
    if (!UserRegister::createRegister(uri_, &error)) return data.open(store(), kTable);
    return data.open(store(), kTable);
}

}  // namespace tavolin
