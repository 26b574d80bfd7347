// The root of the system's exceptions: a message in code page 1252.
#pragma once

#include <exception>
#include <string>

namespace tq {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }

 private:
  std::string message_;
};

// The silent exception: ends an operation with nothing to show.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list's bounds (the class library's range error).
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// A text that does not convert to the asked type.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An object used as a class it does not belong to (the class library's
// invalid type-cast error).
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};

// A string list's error: a duplicate in a sorted list that refuses them, an
// index outside its bounds.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// An object asked for an interface it does not offer, where it must.
class EIntfCastError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace tq
