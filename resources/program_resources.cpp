// Hands every resource of the program to the platform's registry.
#include "resources/program_resources.h"
#include "resources/images.h"
#include "resources/tables.h"

void registerProgramResources() {
    platform::registerMenu("TARVELIN", resources::mainMenu());
    platform::registerAccelerators("ACCTABLE", resources::acceleratorTable());
    platform::registerDialog("CONFIG", resources::configDialog());
    platform::registerDialog("LAGRESOM", resources::saveAsDialog());
    platform::registerDialog("LISTBOX1", resources::openListDialog());
    platform::registerDialog("LISTBOX2", resources::deleteListDialog());
    platform::registerDialog("HELP", resources::helpDialog());
    platform::registerDialog("ABOUT", resources::aboutDialog());
    platform::registerDialog("VALGFRITT", resources::optionalReseedDialog());
    platform::registerDialog("STRENGTH", resources::strengthDialog());
    platform::registerDialog("PASSPHRASES", resources::passphrasesDialog());
    for (std::string_view name : resources::kBitmapNames) {
        platform::registerBitmap(name, resources::bitmapFile(name));
    }
    platform::registerIcon("TARVELIN", resources::iconFile());
}
