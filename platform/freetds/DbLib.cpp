/*
 * Loads FreeTDS's db-lib and fills DbLib with its entry points. Load opens the library and looks
 * up each function by name, keeping the first thing that went wrong. LoadDbLib stores that result
 * in a function-local static, so every later call returns the same table or throws the same
 * failure again; a failed load is never retried.
 */
#include "platform/freetds/DbLib.h"

#include "platform/rules/Exception.h"
#include "platform/rules/Messages.h"

#include <dlfcn.h>
#include <string>

namespace platform::freetds {
namespace {

constexpr const char* libraryName = "libsybdb.so.5";

struct Loaded {
    DbLib entries{};
    std::string failure;
};

template <typename Function>
void Bind(void* library, const char* name, Function& entry, std::string& failure) {
    // A missing name leaves the entry null, but the rest are still looked up.
    entry = reinterpret_cast<Function>(dlsym(library, name));
    // Only the first missing function is kept, so the message names exactly one.
    if (entry == nullptr && failure.empty())
        failure = messages::LibraryLacksFunction(name);
}

// RTLD_NOW resolves every symbol up front, so a broken library fails here rather than in the
// middle of a later call.
Loaded Load() {
    Loaded loaded;
    // Kept loaded until the process ends: db-lib holds process-wide state.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.failure = dlerror();
        return loaded;
    }
    DbLib& db = loaded.entries;
    std::string& failure = loaded.failure;
    Bind(library, "dbinit", db.dbinit, failure);
    Bind(library, "dberrhandle", db.dberrhandle, failure);
    Bind(library, "dbmsghandle", db.dbmsghandle, failure);
    Bind(library, "dblogin", db.dblogin, failure);
    Bind(library, "dbloginfree", db.dbloginfree, failure);
    Bind(library, "dbsetlname", db.dbsetlname, failure);
    Bind(library, "dbsetlversion", db.dbsetlversion, failure);
    Bind(library, "dbsetlogintime", db.dbsetlogintime, failure);
    Bind(library, "dbsettime", db.dbsettime, failure);
    Bind(library, "tdsdbopen", db.tdsdbopen, failure);
    Bind(library, "dbclose", db.dbclose, failure);
    Bind(library, "dbcmd", db.dbcmd, failure);
    Bind(library, "dbsqlexec", db.dbsqlexec, failure);
    Bind(library, "dbresults", db.dbresults, failure);
    Bind(library, "dbnextrow", db.dbnextrow, failure);
    Bind(library, "dbdead", db.dbdead, failure);
    return loaded;
}

} // namespace

const DbLib& LoadDbLib() {
    // Built on the first call only, which C++ makes thread-safe; a failure is stored as well, so
    // every call after it throws without trying dlopen again.
    static const Loaded loaded = Load();
    if (!loaded.failure.empty())
        throw Exception(messages::CannotLoadDatabaseLibrary(libraryName, loaded.failure));
    return loaded.entries;
}

} // namespace platform::freetds
