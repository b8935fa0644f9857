# atl_gdi tests
