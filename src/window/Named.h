// Every view element carries its own name as its objectName, so tests and style sheets find it.
#pragma once

namespace orvane {

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(name);
  return object;
}

}  // namespace orvane
