# atl_com tests
