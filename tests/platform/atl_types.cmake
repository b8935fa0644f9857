# atl_types tests
