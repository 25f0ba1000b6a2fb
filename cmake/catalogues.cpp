// The library holds the compiled catalogues as resources; it has no code of its own.
namespace {
[[maybe_unused]] constexpr int CataloguesOnly = 0;
} // namespace
