// The artwork library's own code is empty: its content is the embedded
// resources that qt_add_resources adds to this target.
namespace vx::art_resources {
int kLinked = 1;
}  // namespace vx::art_resources
