// Anchor of the ATL-like layer's static library; the layer's own sources sit
// beside it.
