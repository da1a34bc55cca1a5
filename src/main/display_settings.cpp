/*
 * The one shared display settings object, starting from the struct's defaults.
 */
#include "main/display_settings.h"

DisplaySettings display_settings;
