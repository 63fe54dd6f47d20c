// Anchor of the testing library, so that it exists before any helper is added to it.
namespace engine::testing {
int LibraryAnchor()
{
    return 0;
}
} // namespace engine::testing
