#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The error kinds that content, saves and callers can provoke. Each is its own type so that
// callers (and tests) can tell a missing key from a malformed value.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyNotFoundError : public Error {
public:
    using Error::Error;
};

// A key added twice where only one is allowed.
class DuplicateKeyError : public Error {
public:
    using Error::Error;
};

class InvalidCastError : public Error {
public:
    using Error::Error;
};

class ArgumentNullError : public Error {
public:
    using Error::Error;
};

// A null value read where a value is required.
class NullReferenceError : public Error {
public:
    using Error::Error;
};

class ArgumentOutOfRangeError : public Error {
public:
    using Error::Error;
};

class InvalidOperationError : public Error {
public:
    using Error::Error;
};

class FormatError : public Error {
public:
    using Error::Error;
};

class OverflowError : public Error {
public:
    using Error::Error;
};

class NotSupportedError : public Error {
public:
    NotSupportedError() : Error("Not supported") {}
    explicit NotSupportedError(const std::string& message) : Error(message) {}
};

}  // namespace engine
