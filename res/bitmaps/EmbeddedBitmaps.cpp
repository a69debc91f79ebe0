// The resources of this library are registered by the objects that qt_add_resources adds
// to everything that links it; this file only gives the library a translation unit.
namespace zp::res {
int EmbeddedBitmapsAnchor() { return 0; }
}  // namespace zp::res
