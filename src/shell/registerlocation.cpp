/*
 * Decides where the user register is and opens it. choose() picks a location from the option or
 * the environment, setCurrent() stores it for the run, and open() turns it into an open dataset.
 * Until setCurrent() is called, current() is the default file location.
 */
#include "shell/registerlocation.h"

#include "platform/datafolder.h"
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
    // An option of blanks only still counts as given: TAVOLIN_REGISTER is not read and the file
    // location results.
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

RegisterLocation RegisterLocation::atFile(const QString& file) {
    RegisterLocation location;
    location.file_ = file;
    return location;
}

QString RegisterLocation::store() const {
    if (onServer()) return uri_;
    if (!file_.isEmpty()) return file_;
    return DataFolder::current().forStore(kFileStore).value_or(kFileStore);
}

bool RegisterLocation::open(TableDataset& data, QString* error) const {
    if (data.open(store(), kTable)) return true;
    // Only a table missing on the server is made and opened a second time; a missing file, like
    // other failures, is reported as it is.
    if (!onServer() || data.lastFailure() != TableDataset::Failure::Missing) {
        if (error) *error = data.lastError();
        return false;
    }
    QString why;
    if (!UserRegister::createRegister(uri_, &why)) {
        if (error) *error = why;
        return false;
    }
    if (data.open(store(), kTable)) return true;
    if (error) *error = data.lastError();
    return false;
}

}  // namespace tavolin
