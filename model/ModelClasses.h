// The list of the storable model classes: those that archives and JSON forms create by name.
// Being listed keeps a class in every program that links the model library (see CObjBase.cpp),
// whether or not any code there names it.
#pragma once

#include <span>

struct CRuntimeClass;

/// Every storable model class, once each.
std::span<const CRuntimeClass* const> GetStorableModelClasses();
