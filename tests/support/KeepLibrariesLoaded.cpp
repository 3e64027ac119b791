// Linked into the tests of the ASan build, and into the probe that tests
// preload into the program. The leak check runs after the process has
// unloaded the libraries it opened at run time (the GL driver when the
// display closes, Qt's plugins): their allocations would be reported without
// a module to name, so that neither the report can be read nor a
// suppression can match. Once the application ends, every library then
// loaded is marked never to unload; the process exits right after.
#include <QCoreApplication>

#include <dlfcn.h>
#include <link.h>

namespace {

int pin(struct dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0]) {
        // RTLD_NOLOAD takes a new reference to a library already loaded;
        // with RTLD_NODELETE it is kept to the end of the process.
        if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
    return 0;
}

void pinLoadedLibraries()
{
    dl_iterate_phdr(pin, nullptr);
}

// Post routines run as the application object is destroyed, before the
// platform plugin closes the display (and with it the GL driver).
void registerPin()
{
    qAddPostRoutine(pinLoadedLibraries);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerPin)
