#include "core/config.h"

// Placeholder until the settings file format lands: defaults only.
namespace qirvano {

AppSettings AppSettings::load() { return AppSettings{}; }

void AppSettings::save() const {}

}  // namespace qirvano
