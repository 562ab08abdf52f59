#pragma once

#include "engine/core/String.h"

// The folder below which the application mounts every content source: the working directory
// as the program found it, with a trailing '/'. Set by programMain; tests set their own.
CStringW& contentBasePath();
