#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Tamsel {

/// The compiler's readable name of a type, namespaces included ("Wobbet::GameManager").
std::string QualifiedTypeName(const std::type_info& type);
/// The last segment of a qualified name, template arguments dropped
/// ("Wobbet::GameManager" -> "GameManager", "Tamsel::AdsInitiator<X>" -> "AdsInitiator").
std::string SimpleTypeName(const std::string& qualified);

namespace detail {
template <class T, class = void>
struct HasTypeNameConstant : std::false_type {};
template <class T>
struct HasTypeNameConstant<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};
}  // namespace detail

/// The simple type name of T: `T::kTypeName` when T declares one, otherwise the class name
/// without its namespaces. Names settings assets in the resources folder and the objects of
/// self-creating singletons, so a class may pin its name with
/// `static constexpr const char* kTypeName = "...";` (for instance when renamed in code only).
template <class T>
std::string TypeName() {
    if constexpr (detail::HasTypeNameConstant<T>::value) {
        return std::string(T::kTypeName);
    } else {
        return SimpleTypeName(QualifiedTypeName(typeid(T)));
    }
}

}  // namespace Tamsel
