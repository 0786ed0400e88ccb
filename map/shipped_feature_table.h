#pragma once

#include "features/feature_table.h"

// The feature table compiled into the program, read once on first use.
namespace ShippedFeatureTable {

// The resource the table is compiled in as.
constexpr const char* kResourcePath = ":/map/feature_table.tsv";

// The rows, or an error naming the resource when it is missing or malformed.
const FeatureTableLoad& Load();

}  // namespace ShippedFeatureTable
