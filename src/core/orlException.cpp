/*
 * Keeps each exception's message both as a QString and as runtime_error text, and names an
 * exception's dynamic type without compiler decoration.
 */
#include "core/orlException.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

Exception::Exception(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}

QString ExceptionClassName(const std::exception &e) {
  const char *mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // A failed demangle falls back to the raw type name.
  return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}
