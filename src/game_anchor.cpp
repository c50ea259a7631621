// Keeps the game library non-empty while subsystems are still arriving.
namespace game_anchor { int anchor = 0; }
