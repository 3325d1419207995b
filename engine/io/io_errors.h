#pragma once

#include "engine/base/errors.h"

namespace engine {

// A file operation that the file system refused.
class IoError : public Error {
public:
    using Error::Error;
};

// A path from content or from a data file that would leave its root: "..", an absolute path, or a
// link pointing out.
class PathEscapeError : public Error {
public:
    using Error::Error;
};

}  // namespace engine
