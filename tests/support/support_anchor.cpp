// Keeps the support library non-empty.
namespace support_anchor { int anchor = 0; }
