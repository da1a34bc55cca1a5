#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/gl_driver.h"

namespace platform {
namespace {

int pin_if_driver(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    const size_t length = name ? std::strlen(name) : 0;
    constexpr const char SUFFIX[] = "_dri.so";
    constexpr size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
    // A reference taken with RTLD_NODELETE outlives every dlclose; it is never released.
    if (length > SUFFIX_LENGTH && std::strcmp(name + length - SUFFIX_LENGTH, SUFFIX) == 0)
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void keep_gl_driver_loaded() { dl_iterate_phdr(pin_if_driver, nullptr); }

}  // namespace platform
