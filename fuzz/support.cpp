// The log stamps trace lines with the director's clock; the parsers run
// without a director.
namespace vl {
double simulated_time() { return 0; }
}  // namespace vl
