# Vuruzo.dll (framework stand-in) tests
