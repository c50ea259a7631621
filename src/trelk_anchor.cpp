// Keeps the framework library non-empty while its classes are still arriving.
namespace trelk_anchor { int anchor = 0; }
